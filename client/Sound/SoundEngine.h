// The game's one front end for sound: one background-music player and the
// effect players, each addressed by its path under the sound folder. The
// settings are the callers' to consult (PLAY_EFFECT does it in one step).
#pragma once

namespace zelframe {

// The effect files, by the names the scripts know.
#define Press_EFFECT "Effect/press.ogg"
#define Kaizhan_EFFECT "Effect/kaizhan.ogg"
#define Ruchang_EFFECT "Effect/ruchang.ogg"
#define Dead_EFFECT "Effect/siwang.ogg"
#define Hunzhan_EFFECT "Effect/hunzhan.ogg"
#define Attack_fangshu_EFFECT "Effect/attack_fangshu.ogg"
#define Attack_mengjiang_EFFECT "Effect/attack_mengjiang.ogg"
#define Attack_shengong_EFFECT "Effect/attack_shengong.ogg"
#define attack_zhimou_EFFECT "Effect/attack_zhimou.ogg"
#define Skill_fangshu1_EFFECT "Effect/skill_fangshu1.ogg"
#define Skill_fangshu2_EFFECT "Effect/skill_fangshu2.ogg"
#define Skill_mengjiang1_EFFECT "Effect/skill_mengjiang1.ogg"
#define Skill_mengjiang2_EFFECT "Effect/skill_mengjiang2.ogg"
#define Skill_shengong1_EFFECT "Effect/skill_shengong1.ogg"
#define Skill_shengong2_EFFECT "Effect/skill_shengong2.ogg"
#define Skill_zhimou1_EFFECT "Effect/skill_zhimou1.ogg"
#define Skill_zhimou2_EFFECT "Effect/skill_zhimou2.ogg"
#define King_jifengci_EFFECT "Effect/king_jifengci.ogg"
#define King_suiyunzhan_EFFECT "Effect/king_suiyunzhan.ogg"
#define King_toutianhuanri_EFFECT "Effect/king_toutianhuanri.ogg"
#define King_wangyueji_EFFECT "Effect/king_wangyueji.ogg"
#define Sangezi_EFFECT "Effect/sangezi.ogg"
#define Sigezi_EFFECT "Effect/sigezi.ogg"
#define Yingxiongjinjie_EFFECT "Effect/yingxiongjinjie.ogg"
#define Zhuangbeishengji_EFFECT "Effect/zhuangbeishengji.ogg"
#define Xisui_EFFECT "Effect/xisui.ogg"
#define Zhaohun_EFFECT "Effect/zhaohun.ogg"
#define Zhaomu_EFFECT "Effect/zhaomu.ogg"
#define Jitian_EFFECT "Effect/jitian.ogg"
#define SNAP_SCREEN_EFFECT "Effect/fenxiang.ogg"
#define Sanxingboss_EFFECT "Effect/sanxingboss.ogg"
#define Guoguan_EFFECT "Effect/guoguan.ogg"
#define haojiao_EFFECT "Effect/haojiao.ogg"

// The main-screen music.
#define Menu_MUSIC "Music/menu.mp3"

// Mark a text in a script as the name of an effect, a track or a voice,
// for the tools that gather the sound files; they do nothing.
inline void NAME_EFFECT(const char*) {}
inline void NAME_MUSIC(const char*) {}
inline void NAME_VOICE(const char*) {}

class SoundPlayer;

class SoundEngine {
 public:
  static SoundEngine* sharedInstance();
  // Closes the music player (the sound is not stopped) and destroys every
  // effect player.
  static void destroyInstance();
  // FNV-1 from 0 over the text with ASCII letters upper-cased.
  static unsigned getIDfromStr(const char* path);

  void preloadBackgroundMusic(const char* path, bool absolute);
  void playBackgroundMusic(const char* path, bool loop, bool absolute);
  void playBackgroundMusic(const char* path);
  void playBackgroundMusic(bool loop);
  void stopBackgroundMusic();
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  void replayBackgroundMusic();
  bool isBackgroundMusicPlaying();
  void setBackgroundMusicVolume(float volume);
  float getBackgroundMusicVolume() const { return m_musicVolume; }

  void preloadEffectMusic(const char* path, bool absolute);
  unsigned playEffect(const char* path, bool loop, bool absolute);
  unsigned playEffect(const char* path);
  void pauseEffect(unsigned id);
  void resumeEffect(unsigned id);
  void stopEffect(unsigned id);
  void pauseAllEffects();
  void resumeAllEffects();
  void stopAllEffects();
  void setEffectMusicVolume(float volume);
  float getEffectMusicVolume() const { return m_effectVolume; }
  void addMusicToCache(const char* path);

  // For tests and the bindings: the music player, and the effect player of
  // an id (null when not loaded).
  static SoundPlayer* musicPlayer();
  static SoundPlayer* effectPlayer(unsigned id);

 private:
  SoundEngine() = default;
  float m_musicVolume = 0.0f;
  float m_effectVolume = 0.0f;
};

}  // namespace zelframe
