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

-- The rank reached from `rank` with `points` of progress; a rank without a
-- next row (or needing nothing) is the top.
function RankSteps.after(field, rank, points)
  while true do
    local row = rankRow(rank)
    if row == nil then return rank end
    local need = row[field]
    if need <= 0 or points < need or rankRow(rank + 1) == nil then return rank end
    points = points - need
    rank = rank + 1
  end
end

return RankSteps
