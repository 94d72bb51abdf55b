// One-operation interfaces between the territory maps, models and screens.
#pragma once

namespace zelframe {

// A city on a map was tapped.
class CityClickListener {
 public:
  virtual void onCityClick(int cityId) = 0;

 protected:
  ~CityClickListener() = default;
};

// A territory fight was stored; `won` when the player took the city.
class MapEventListener {
 public:
  virtual void notifyFightResult(bool won) = 0;

 protected:
  ~MapEventListener() = default;
};

// The player left the enemy territory.
class RetreatListener {
 public:
  virtual void onRetreat() = 0;

 protected:
  ~RetreatListener() = default;
};

}  // namespace zelframe
