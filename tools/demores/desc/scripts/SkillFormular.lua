-- The demo set's skill formulas (tools/demores/README.md, "Formula
-- scripts"). A skill's power is fSword of its level's row. An upgrade
-- consumes skills; each yields BASE_POINTS plus what it had gathered (the
-- iSkillExp of its levels below its own and its progress), and the points
-- climb the skill's level rows' iSkillExp from its own progress; what is left
-- is the experience into the level reached (the last level keeps it).

SkillFormular = {}

local BASE_POINTS = 50

local skill = nil    -- the skill of the last init
local preview = nil  -- points and the level they reach

local function searcher() return DBSearcher:sharedInstance() end
local function bridge() return FormularHolder:shareInstance():getSkillFormular() end

local function skillOf(id)
  local info = bridge():getSkillInfoById(id)
  if info == nil then return nil end
  return {id = info.iSkillID, level = info.iLevel, evolution = info.iEvolution}
end

local function power(id, level)
  local row = searcher():searchSkill(id, level)
  if row == nil then return 0 end
  return row.fSword
end

-- The experience from a level to the next; 0 or less at the top.
local function need(id, level)
  local row = searcher():searchSkill(id, level)
  if row == nil or searcher():searchSkill(id, level + 1) == nil then return 0 end
  return row.iSkillExp
end

local function gathered(s)
  local points = s.evolution
  for l = 1, s.level - 1 do
    local n = need(s.id, l)
    if n > 0 then points = points + n end
  end
  return points
end

-- The level reached and the experience into it; the top keeps what is left.
local function levelAfter(s, points)
  local level = s.level
  while true do
    local n = need(s.id, level)
    if n <= 0 or points < n then return level, points end
    points = points - n
    level = level + 1
  end
end

function SkillFormular.init(id)
  skill = skillOf(id)
  preview = nil
  return skill ~= nil
end

function SkillFormular.initPreview(id)
  if skill == nil then return false end
  local ids = bridge():getSelSkillIDList().vecGID
  local points = 0
  for i = 0, ids:size() - 1 do
    local s = skillOf(ids[i])
    if s ~= nil then points = points + BASE_POINTS + gathered(s) end
  end
  local level, progress = levelAfter(skill, skill.evolution + points)
  preview = {points = points, level = level, progress = progress}
  return true
end

function SkillFormular.calcSelectSkillTotalExp()
  return preview and preview.points or 0
end

function SkillFormular.getSkillSword()
  if skill == nil then return 0 end
  return power(skill.id, skill.level)
end

function SkillFormular.getSkillSwordPreview()
  if skill == nil then return 0 end
  return power(skill.id, preview and preview.level or skill.level)
end

function SkillFormular.getSkillLevelPreview()
  if skill == nil then return 0 end
  return preview and preview.level or skill.level
end

-- The experience into the previewed level (the local server gives the same).
function SkillFormular.getSkillExpPreview()
  if skill == nil then return 0 end
  return preview and preview.progress or skill.evolution
end
