-- The demo set's hero formulas (tools/demores/README.md, "Formula scripts").
-- A figure at level L and rank R, from the general's row:
--   (base + growth * (L - 1)) * (1 + fGenBenous of rank R)
-- An evolution consumes heroes; each yields BASE_POINTS plus the points it
-- had gathered itself (its ranks' iGenExp and its progress), and the points
-- climb the rank rows' iGenExp from the hero's own progress.

HeroFormular = {}

local BASE_POINTS = 2

local hero = nil     -- the hero of the last init, its row's values copied
local preview = nil  -- the last preview: points and the rank they reach

local RankSteps = require "RankSteps"
local function searcher() return DBSearcher:sharedInstance() end
local function bridge() return FormularHolder:shareInstance():getHeroFormular() end

-- Copied at once: a later look-up may drop the cached row.
local function heroOf(id)
  local info = bridge():getGameHeroInfo(id)
  if info == nil then return nil end
  local row = searcher():searchHeroGeneral(info.iHeroID)
  if row == nil then return nil end
  return {
    hp = row.fHP, attack = row.fAttack, defence = row.fDefense,
    hpGrowth = row.fHPGrowth, attackGrowth = row.fAttackGrowth, defenceGrowth = row.fDefenseGrowth,
    level = info.iLevel, rank = info.iEvolutionLevel, evolution = info.iEvolution,
  }
end

local function rankBonus(rank)
  local row = searcher():searchRank(rank)
  if row == nil then return 0 end
  return row.fGenBenous
end

local function figure(base, growth, level, rank)
  return (base + growth * math.max(level - 1, 0)) * (1 + rankBonus(rank))
end

local function gathered(h) return RankSteps.gathered("iGenExp", h.rank, h.evolution) end

local function rankAfter(rank, points) return RankSteps.after("iGenExp", rank, points) end

function HeroFormular.init(id)
  hero = heroOf(id)
  preview = nil
  return hero ~= nil
end

function HeroFormular.initPreview()
  if hero == nil then return false end
  local used = bridge():getUseHeroList()
  local points = 0
  for i = 0, used:size() - 1 do
    local h = heroOf(used[i])
    if h ~= nil then points = points + BASE_POINTS + gathered(h) end
  end
  preview = {points = points, rank = rankAfter(hero.rank, hero.evolution + points)}
  return true
end

function HeroFormular.clear()
  preview = nil
  return true
end

local function current(base, growth)
  if hero == nil then return 0 end
  return figure(hero[base], hero[growth], hero.level, hero.rank)
end

local function previewed(base, growth)
  if hero == nil then return 0 end
  local rank = preview and preview.rank or hero.rank
  return figure(hero[base], hero[growth], hero.level, rank)
end

function HeroFormular.getHeroHP() return current("hp", "hpGrowth") end
function HeroFormular.getHeroAttack() return current("attack", "attackGrowth") end
function HeroFormular.getHeroDefence() return current("defence", "defenceGrowth") end
function HeroFormular.getHeroHPForPreview() return previewed("hp", "hpGrowth") end
function HeroFormular.getHeroAttackForPreview() return previewed("attack", "attackGrowth") end
function HeroFormular.getHeroDefenceForPreview() return previewed("defence", "defenceGrowth") end

function HeroFormular.getHeroRankPreview()
  if hero == nil then return 0 end
  return preview and preview.rank or hero.rank
end

function HeroFormular.getEvolvedHerosExp()
  return preview and preview.points or 0
end
