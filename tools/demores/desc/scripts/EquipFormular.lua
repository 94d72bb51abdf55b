-- The demo set's equipment formulas (tools/demores/README.md, "Formula
-- scripts"). A figure at level L and rank R, from the piece's row, as the
-- client figures a piece it only knows by id:
--   base + growth * (L - 1) + rank growth * fEquipBenous of rank R
--        * fPropertyBonus of level L
-- One upgrade from level L costs iEnBaseMoney * (L + 1) silver. An upgrade
-- preview adds its bonus as a percentage. An evolution consumes pieces;
-- each yields BASE_POINTS plus what it had gathered (its ranks' iEquipExp
-- and its progress), climbing the rank rows' iEquipExp; what is left past
-- the last rank climbed is the progress into the rank reached.

EquipFormular = {}

local BASE_POINTS = 3

local piece = nil    -- the piece of the last init, its row's values copied
local preview = nil  -- level, rank, bonus and points of the last preview

local RankSteps = require "RankSteps"
local function searcher() return DBSearcher:sharedInstance() end
local function bridge() return FormularHolder:shareInstance():getEquipFormular() end

-- Copied at once: a later look-up may drop the cached row.
local function pieceOf(id)
  local info = bridge():getEquipInfoByEquipId(id)
  if info == nil then return nil end
  local row = searcher():searchEquip(info.iEquipId)
  if row == nil then return nil end
  return {
    hp = row.fHP, attack = row.fAttack, defence = row.fDefense,
    hpGrowth = row.fHPGrowth, attackGrowth = row.fAttackGrowth, defenceGrowth = row.fDefenseGrowth,
    hpRank = row.fHPRank, attackRank = row.fAttackRank, defenceRank = row.fDefenceRank,
    money = row.iEnBaseMoney,
    level = info.iEquipLevel, rank = info.iEvolutionLevel, evolution = info.iEvolution,
  }
end

local function rankBonus(rank)
  local row = searcher():searchRank(rank)
  if row == nil then return 0 end
  return row.fEquipBenous
end

local function levelBonus(level)
  local row = searcher():searchEquipLvl(level)
  if row == nil then return 0 end
  return row.fPropertyBonus
end

local function figure(kind, level, rank)
  return piece[kind] + piece[kind .. "Growth"] * math.max(level - 1, 0)
      + piece[kind .. "Rank"] * rankBonus(rank) * levelBonus(level)
end

local function gathered(p) return RankSteps.gathered("iEquipExp", p.rank, p.evolution) end

local function climb(rank, points) return RankSteps.climb("iEquipExp", rank, points) end

function EquipFormular.init(id)
  piece = pieceOf(id)
  preview = nil
  return piece ~= nil
end

function EquipFormular.initPreview()
  if piece == nil then return false end
  local selected = bridge():getSelEquipIDList()
  local points = 0
  for i = 0, selected:size() - 1 do
    local p = pieceOf(selected[i])
    if p ~= nil then points = points + BASE_POINTS + gathered(p) end
  end
  local rank, progress = climb(piece.rank, piece.evolution + points)
  preview = {level = piece.level, rank = rank, progress = progress, bonus = 0, points = points}
  return true
end

function EquipFormular.initUpgradeLvlPreview(level, bonus)
  if piece == nil then return false end
  preview = {level = level, rank = piece.rank, progress = piece.evolution, bonus = bonus, points = 0}
  return true
end

function EquipFormular.calcSelectEquipTotalExp()
  return preview and preview.points or 0
end

local function current(kind)
  if piece == nil then return 0 end
  return figure(kind, piece.level, piece.rank)
end

local function previewed(kind)
  if piece == nil then return 0 end
  if preview == nil then return current(kind) end
  return figure(kind, preview.level, preview.rank) * (1 + preview.bonus / 100)
end

function EquipFormular.getEquipAttack() return current("attack") end
function EquipFormular.getEquipDefense() return current("defence") end
function EquipFormular.getEquipHP() return current("hp") end
function EquipFormular.getEquipAttackPreview() return previewed("attack") end
function EquipFormular.getEquipDefensePreview() return previewed("defence") end
function EquipFormular.getEquipHPPreview() return previewed("hp") end

function EquipFormular.getEquipRankPreview()
  if piece == nil then return 0 end
  return preview and preview.rank or piece.rank
end

-- The progress into the previewed rank (the local server gives the same).
function EquipFormular.getEquipEvolutionPreview()
  if piece == nil then return 0 end
  return preview and preview.progress or piece.evolution
end

function EquipFormular.getCostMoneyByUpgrade(level)
  if piece == nil then return 0 end
  return piece.money * (level + 1)
end
