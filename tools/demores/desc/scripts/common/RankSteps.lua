-- Rank progress shared by the hero and equipment formulas: a rank row holds
-- the points each kind needs to leave that rank (`iGenExp`, `iEquipExp`).
local RankSteps = {}

local function rankRow(rank) return DBSearcher:sharedInstance():searchRank(rank) end

-- The points gathered by a record at `rank` with `progress` into it: every
-- rank below its own, then its progress.
function RankSteps.gathered(field, rank, progress)
  local points = progress
  for r = 0, rank - 1 do
    local row = rankRow(r)
    if row ~= nil and row[field] > 0 then points = points + row[field] end
  end
  return points
end

-- A rank without a next row (or needing nothing) is the top.
function RankSteps.isTop(field, rank)
  local row = rankRow(rank)
  return row == nil or row[field] <= 0 or rankRow(rank + 1) == nil
end

-- The rank reached from `rank` with `points` of progress, and the progress
-- into it; the top keeps what is left.
function RankSteps.climb(field, rank, points)
  while not RankSteps.isTop(field, rank) do
    local need = rankRow(rank)[field]
    if points < need then break end
    points = points - need
    rank = rank + 1
  end
  return rank, points
end

function RankSteps.after(field, rank, points)
  local reached = RankSteps.climb(field, rank, points)
  return reached
end

return RankSteps
