-- Run after the client's start on the demo login, with the ladder and the
-- shop's goods the client asked the local server for. Through models of
-- its own (they observe the same sources as the game's) it reaches the
-- models, their records and their lists; it reads a hero's stats, a
-- skill's preview, the shop's goods, the ladder and a stage's drops; then
-- it calls one update on each data source and counts what its handlers
-- hear. It returns what it saw.
local seen = { reached = {}, heard = {} }
local function reach(x, what)
  assert(x ~= nil, what .. ' not reached')
  seen.reached[#seen.reached + 1] = tolua.type(x)
  return x
end
local dc = DataCenter:sharedDataCenter()

-- Heroes, souls, skills and equipment.
local heros = reach(HeroModel(), 'hero model')
heros:updateSelf(nil)
local heroList = reach(heros:getHeroParamList(), 'hero list')
assert(heroList:size() > 0, 'no hero')
local hero = reach(heroList[0], 'hero')
seen.heroId, seen.heroName = hero.gHeroID, hero.heroName
seen.heroAttack, seen.heroHP, seen.heroDefence = hero:getAttack(), hero:getHP(), hero:getDefence()
seen.heroLevel = hero:getLevel()
assert(heros:getHeroParam(hero.gHeroID) ~= nil, 'not in the registry')
assert(hero.heroName ~= '' and hero:getLevel() >= 1 and hero:getAttack() > 0 and hero:getHP() > 0)
local destinies = reach(vector_HeroDestiny_(), 'destiny list')
for i = 0, heroList:size() - 1 do
  heroList[i]:getInfinityForGroup(destinies)
  if destinies:size() > 0 then reach(destinies[0], 'destiny') break end
end
reach(THeroHeadParam(), 'head')
local card = reach(THeroHeadCardParam(), 'head card')
card:setValueWithHeroParam(hero)
seen.cardAttack = card.attack
local souls = reach(SoulModel(), 'soul model')
souls:convertWyz2UiData(nil)
local soulList = reach(souls:getSoulParamList(), 'soul list')
seen.souls = soulList:size()
if soulList:size() > 0 then reach(soulList[0], 'soul') else reach(TSoulParam(), 'soul') end
local skills = reach(SkillModel(), 'skill model')
local skillList = reach(skills:getSkillParaInfoList(), 'skill list')
assert(skillList:size() > 0, 'no skill')
local skill = reach(skillList[0], 'skill')
seen.skillId, seen.skillName, seen.skillPreview = skill.iId, skill.skillName, skill:getSwordPreview()
assert(type(seen.skillPreview) == 'number' and skill.skillName ~= '')
assert(skillList[1] == nil or skillList[1]:getSwordPreview() == seen.skillPreview)
local equips = reach(EquipModel(), 'equipment model')
local equipList = reach(equips:getEquipParaInfoList(), 'equipment list')
assert(equipList:size() > 0, 'no equipment')
local piece = reach(equipList[0], 'equipment')
seen.equipId, seen.equipAttack = piece.iID, piece:getAttack()
assert(piece.equipName ~= '')

-- The formation and the lord.
local group = reach(GroupModel(), 'formation model')
local slot = reach(GroupItemModel(), 'slot')
reach(slot.destinyInfo, 'slot destinies')
reach(DestinyParam(), 'slot destiny')
local lord = reach(LordModel(), 'lord model')
lord:updateSelf(nil)
local lordParam = reach(lord:getLordParam(), 'lord record')
seen.lordName, seen.lordLevel = lordParam.sName, lordParam.iLevel
reach(FateInfo(), 'fate')

-- The shop, the items, the inbox and the recruit offers.
local shop = reach(ShopModel(), 'shop model')
shop:convertWyz2UiData(nil)
local goods = reach(shop:getShopGoodsData(), 'goods')
assert(goods:size() > 0, 'no goods')
local good = reach(goods[0], 'good')
seen.goods, seen.firstMall, seen.firstGoodName = goods:size(), good.shopItemsInfo.iMallID, good.shopItemsInfo.sName
reach(good.shopItemsDetailInfo, 'good details')
reach(TShopParaDetail(), 'good detail')
local items = reach(ItemsModel(), 'items model')
items:convertWyz2UiData(nil)
local itemList = reach(items:getAllItems(), 'item list')
seen.items = itemList:size()
if itemList:size() > 0 then reach(itemList[0], 'item') else reach(ItemsParam(), 'item') end
local inbox = reach(InboxModel(), 'inbox model')
inbox:convertWyz2UiData(nil)
reach(inbox:getInboxParamList(), 'inbox list')
reach(InboxParam(), 'gift')
local hire = reach(HireModel(), 'recruit model')
reach(hire:getHireParamList(), 'offer list')
reach(HireParam(), 'offer')

-- The ladder: the ladder the client asked for is the registry's ladder
-- model's; a model of the script's own has the own record.
local ladder = ModelManager:sharedInstance():getPvpModel():getPVPParaList()
reach(ladder, 'ladder')
assert(ladder:size() > 0, 'no ladder')
seen.ladder = ladder:size()
local top = reach(ladder[0], 'ladder row')
seen.ladderFirstRank, seen.ladderFirstName = top.iRank, top.sName
local pvp = reach(PVPModel(), 'ladder model')
pvp:initMeLordInfo()
seen.meName = reach(pvp:getMePVPPara(), 'own row').sName
local gifts = reach(PVPGiftModel(), 'ladder gift model')
gifts:convertWyz2UiData(nil)
reach(gifts:getPVPGiftParaList(), 'gift list')
reach(PVPGiftPara(), 'gift entry')
reach(PVPFightResultModel(), 'ladder result')
assert(PVPGroupModel.getLordName ~= nil)

-- The campaign: a stage's drops.
local campaign = reach(PVEModel(), 'campaign model')
local chapter = reach(campaign:getChapter(0), 'chapter')
reach(chapter.stageList, 'stage list')
assert(not chapter.isLock and chapter:getStageSize() > 0)
local stage = reach(chapter:getStage(0), 'stage')
assert(stage.chapter == chapter and stage.name ~= '' and not stage.isLock)
local drops = 0
for i = 0, chapter:getStageSize() - 1 do
  local st = chapter:getStage(i)
  for j = 0, st:getDropPropSize() - 1 do
    local p = st:getDropPropInfo(j)
    assert(p.name ~= '' and p.type >= 0 and p.type <= 6, p.name)
    drops = drops + 1
  end
end
assert(drops > 0, 'no drop in the first chapter')
campaign:updateSelf(nil)
seen.stageId, seen.stageDrops = stage.id, stage:getDropPropSize()
reach(stage.dropPropList, 'drop list')
assert(stage:getDropPropSize() > 0, 'no drop')
local drop = reach(stage:getDropPropInfo(0), 'drop')
seen.firstDrop = drop.name
local activities = reach(ActivityModel(), 'activity model')
activities:convertWyz2UiData(nil)
local activityList = reach(activities:getActivityInfo(), 'activity list')
seen.activities = activityList:size()
for i = 1, activityList:size() - 1 do assert(activityList[i - 1].weight >= activityList[i].weight) end
reach(activities:getActivityInfo(0), 'activity')

-- Fight results and the dragon defence.
local fight = reach(FightResultModel(), 'campaign result')
reach(fight.dropProps, 'dropped items')
reach(fight.leveUpHeros, 'levelled heroes')
local dragonResult = reach(DefendDragonResultModel(), 'dragon result')
seen.dragonDrops = dragonResult.dropProps:size()
reach(DefendDragonModel(), 'dragon model')

-- One update per source, each heard once by a handler of the script's own
-- (the ladder's source through its source base: its own class has none).
local order = {}
local function listen(name, source)
  order[#order + 1] = name
  source:addScriptObserver(function() seen.heard[name] = (seen.heard[name] or 0) + 1 end)
end
for _, f in ipairs({'skillDataSource', 'equipDataSource', 'equipSellDataSource', 'heroDataSource',
  'soulDataSource', 'pveDataSource', 'pveFightDataSource', 'mainCityDataSource', 'groupDataSource',
  'itemsDataSource', 'inboxDataSource', 'shopDataSource', 'lordDataSource', 'hireDataSource',
  'pvpRewardDataSource', 'activityDataSource', 'defendDragonDataSource'}) do
  listen(f, dc[f])
  reach(dc[f], f)
end
listen('pvpDataSource', tolua.cast(dc.pvpDataSource, 'DataSource'))
reach(dc.pvpDataSource, 'pvpDataSource')
local heroes = dc.heroDataSource:getData().vecGameHerosInfo
local first = heroes[0]
assert(dc.heroDataSource:getGameHeroInfo(first.iID).iID == first.iID)
dc.skillDataSource:updateData(dc.skillDataSource:getData().vecSkillSimpleInfo, true)
dc.equipDataSource:notifyLordLvlUpgrade(true)
local sell = dc.equipSellDataSource:getData()
dc.equipSellDataSource:updateData(sell.vecIDs, sell.vecUserCurrencyInfo, true)
local one = vector_TGameHeroInfo_() one:push_back(first)
dc.heroDataSource:updateData(one)
dc.soulDataSource:addData(vector_TUserHeroSoul_())
local progress = TPVEMonsterInfo() progress.iChapterID = 1 progress.iStageID = 1
dc.pveDataSource:updateData(progress, 0)
dc.pveFightDataSource:setData(dc.pveFightDataSource:getData())
local main = dc.mainCityDataSource:getData()
seen.silver = main.iSilverBalance
dc.mainCityDataSource:updateSilverBalance(main.iSilverBalance)
dc.groupDataSource:setData(dc.groupDataSource:getData())
dc.itemsDataSource:updateData(dc.itemsDataSource:getData().vecItems, true)
local mail = dc.inboxDataSource:getData()
dc.inboxDataSource:updateData(mail.vecInboxInfo, mail.svrTimeStamp)
local shopData = dc.shopDataSource:getData()
dc.shopDataSource:updateShopInfo(shopData.vecShopGoodsInfo, shopData.vecShopVipGiftsInfo, true)
dc.lordDataSource:setData(dc.lordDataSource:getData())
local offers = dc.hireDataSource:getData().vecShopGainSageInfo
if offers:size() > 0 then
  dc.hireDataSource:updateData(offers[0].iMallID, offers[0].iNowUsedFreeTimes, offers[0].iLeftFreeDoSageSecs, 0,
    TGainShowedHeroInfo())
else
  dc.hireDataSource:setData(dc.hireDataSource:getData())
end
dc.pvpDataSource:updateData(dc.pvpDataSource:getData().pvpRankRsp)
local reward = dc.pvpRewardDataSource:getData()
dc.pvpRewardDataSource:updateData(reward.vecShopGoodsInfo, reward.vecMiniPVPPerioReward)
dc.activityDataSource:setData(dc.activityDataSource:getData())
dc.defendDragonDataSource:updateData(dc.defendDragonDataSource:getData().stGoodsReward, true)
for _, name in ipairs(order) do
  if name ~= 'pvpDataSource' then dc[name]:clearScriptObserver() end
end
tolua.cast(dc.pvpDataSource, 'DataSource'):clearScriptObserver()

-- What the script made goes with it.
for _, m in ipairs({heros, souls, skills, equips, group, lord, shop, items, inbox, hire, pvp, gifts, campaign,
  activities, fight, dragonResult}) do
  m:delete()
end
return seen
