-- Package objects through the bindings, against `package`, a package the
-- test writes: one image file, one clip, one frame, a one-layer and a
-- two-layer action, a sprite of both actions, a scene with a tile grid and
-- a sprite layout, and a table "heroes" of two rows. The test also gives
-- peek_int, peek_string and same_object to read what GetRealData points to.

local function load()
  -- The runtime's call form keeps one result; new_local hands back both.
  local p, name = CProject:new_local(package, 3)
  expect_eq(package, name, 'name as the second result')
  return p
end

-- GetObject hands out the declared CABase; scripts cast to the class.
local function object(p, index, kind, class)
  return tolua.cast(p:GetObject(index, kind), class)
end

cases.project_lookups_by_type_and_id = function()
  local p = load()
  expect_eq('CProject', tolua.type(p), 'project type')
  expect_eq(3, p:GetID(), 'project id')
  expect_eq(0, CProject(package):GetID(), 'default id')
  expect_true(p:GetResFile():find('objects') ~= nil, 'package path')
  local sizes = {}
  for t = ATYPE_TABLEDATA, ATYPE_COMBINER do sizes[#sizes + 1] = p:GetSize(t) end
  expect_eq('1,1,1,1,2,1,1,0,0,0', table.concat(sizes, ','), 'objects per type')
  local wanted = {
    {ATYPE_TABLEDATA, 'CTableData'}, {ATYPE_FILE, 'CResFile'}, {ATYPE_CLIP, 'CClip'},
    {ATYPE_ACTION, 'CAction'}, {ATYPE_SPRITE, 'CSprite'}, {ATYPE_SCENE, 'CScene'},
  }
  for _, w in ipairs(wanted) do
    expect_eq('CABase', tolua.type(p:GetObject(0, w[1])), 'object 0 of type ' .. w[1])
    expect_eq(w[2], tolua.type(object(p, 0, w[1], w[2])), 'cast to ' .. w[2])
  end
  expect_eq(nil, p:GetObject(5, ATYPE_SPRITE), 'id beyond the list')
  expect_eq(nil, p:GetObject(0, 42), 'type outside the lists')
  expect_eq(nil, p:GetObjectList(ATYPE_MAX_NUM), 'no list of that type')
  local sprite = p:GetObject(0, ATYPE_SPRITE)
  expect_true(rawequal(sprite, p:GetObject(0, ATYPE_SPRITE)), 'one userdata per object')
  expect_eq(0, p:SearchActionID(ATYPE_SPRITE, sprite), 'search finds the sprite')
  -- The list is the package's own.
  local extra = CSprite:new(p)
  p:GetObjectList(ATYPE_SPRITE):push_back(extra)
  expect_eq(2, p:GetSize(ATYPE_SPRITE), 'pushed onto the package list')
  expect_true(p:removeObject(ATYPE_SPRITE, extra), 'removed again')
  expect_true(not p:removeObject(ATYPE_SPRITE, extra), 'not there any more')
  expect_true(p:addObject(ATYPE_SPRITE, extra), 'added')
  expect_true(p:removeObject(ATYPE_SPRITE, extra), 'removed')
  extra:delete()
  p:setKeepInMemoryInAppLifetime(true)
  expect_true(p:isKeepInMemoryInAppLifetime(), 'keep flag')
  p:InitFileRes(sprite)
  p:FreeFileRes(sprite)
  p:AddProject(p)
  p:RemoveProject(p)
end

cases.table_cells = function()
  local p = load()
  local t = object(p, 0, ATYPE_TABLEDATA, 'CTableData')
  expect_eq('heroes', t:GetTableName(), 'table name')
  expect_eq(2, t:GetRowCount(), 'rows')
  expect_eq(5, t:GetColCount(), 'columns')
  local cell = t:GetData(1, 1)
  expect_eq('CTableType', tolua.type(cell), 'cell type')
  expect_eq('Zhang', cell:GetStrData(), 'text cell')
  expect_eq(2, t:GetData(1, 0):GetIntData(), 'int cell')
  expect_eq(2, peek_int(t:GetRealData(1, 0, p)), 'int through GetRealData')
  expect_eq('Guan', peek_string(t:GetRealData(0, 1, nil)), 'text through GetRealData')
  expect_eq(-7, peek_int(t:GetRealData(0, 2, p)), 'value through GetRealData')
  expect_true(same_object(t:GetRealData(0, 3, p), object(p, 0, ATYPE_SPRITE, 'CSprite')), 'sprite cell')
  expect_eq(nil, t:GetRealData(0, 3, nil), 'object cell without a package')
  expect_eq(nil, t:GetRealData(0, 4, p), 'path cell without a path')
  local code, name = t:GetIndexType('short')
  expect_eq(2, code, 'short code')
  expect_eq('short', name, 'type name again')
  expect_eq(-1, t:GetIndexType('float'), 'unknown type name')
  t:SetTableName('renamed', 3)
  expect_eq('ren', t:GetTableName(), 'name cut to its length')
  t:SetTableName(nil, 3)
  expect_eq('ren', t:GetTableName(), 'nil keeps the name')
end

cases.cell_values = function()
  local c = CTableType()
  expect_eq('', c:GetStrData(), 'empty text at start')
  expect_eq('abc', c:SetStrData('abc'), 'stored text as the result')
  expect_eq('abc', c:GetStrData(), 'stored text')
  expect_eq('', c:SetStrData(nil), 'nil as empty text')
  c:SetShortData(-1)
  expect_eq(65535, c:GetShortData(), 'short read back unsigned')
  c:SetByteData(300)
  expect_eq(44, c:GetByteData(), 'low byte')
  c:SetIntData(-5) c:SetBoolData(true) c:SetType(DTYPE_BOOLEAN)
  expect_eq(-5, c:GetIntData(), 'int')
  expect_true(c:GetBoolData(), 'bool')
  expect_eq(4, c:GetType(), 'type')
  expect_eq('0,5,16', table.concat({ESTRING, EVALUE, EDATATABLE}, ','), 'cell types')
  expect_eq('0,1', table.concat({FORMAT_PAKX, FORMAT_PAK}, ','), 'formats')
end

cases.scene_and_sprite_access = function()
  local p = load()
  local scene = object(p, 0, ATYPE_SCENE, 'CScene')
  expect_eq(nil, CScene.new, 'scenes are not made by scripts')
  scene:SetViewWindow(orect(1, 2, 3, 4))
  local v = scene:GetViewWindow()
  expect_eq('1,2,3,4', table.concat({v.iax, v.iay, v.ibx, v.iby}, ','), 'view from a rectangle')
  scene:SetViewWindow(0, 0, 64, 48)
  expect_eq(64, scene:GetViewWindow().ibx - scene:GetViewWindow().iax, 'view from numbers')
  expect_eq('CMap', tolua.type(scene:GetLayoutMap(1)), 'layout map')
  scene:SetLayoutMap(1, scene:GetLayoutMap(1))
  expect_eq('CMap', tolua.type(scene:GetLayoutMap(1)), 'a map set at its own index stays')
  expect_eq('CABase', tolua.type(scene:GetSprite(0)), 'sprite of the layout')
  local sprite = tolua.cast(scene:GetSprite(0), 'CSprite')
  expect_eq(nil, scene:GetSprite(99), 'no sprite of that id')
  expect_eq(2, sprite:GetActionCount(), 'two states')
  sprite:SetSubIndex(1)
  expect_eq(1, sprite:GetSubIndex(), 'second state')
  expect_eq(1, sprite:GetCurrentActionIndex(), 'current index')
  sprite:SetSubIndex(7)
  expect_eq(1, sprite:GetSubIndex(), 'state outside the list ignored')
  expect_true(sprite:GetAction(0) ~= nil, 'first state')
  expect_true(sprite:GetCurAction() ~= nil, 'current state')
  expect_eq(nil, sprite:GetAction(2), 'no third state')
  expect_true(sprite:haveClickAction() and sprite:haveClickAni() and sprite:havaTouchSound(), 'default flags')
  sprite:setClickAction(false) sprite:setTouchSound(false)
  expect_true(not sprite:haveClickAction() and not sprite:havaTouchSound(), 'flags stored')
  sprite:setUserDefinedInt(3, 11)
  expect_eq(11, sprite:getUserDefinedInt(3), 'user-defined int')
  expect_eq(0, sprite:getUserDefinedInt(100), 'unset user-defined int')
  sprite:SetID(8) sprite:SetGID(9)
  expect_eq(17, sprite:GetID() + sprite:GetGID(), 'ids')
  local r = sprite:GetRect()
  expect_eq(r.iax + sprite:getWidth(), r.ibx, 'rectangle from the size')
  local copy = CSprite(p)
  copy:CopyFrom(object(p, 0, ATYPE_SPRITE, 'CSprite'))
  expect_eq(2, copy:GetActionCount(), 'copy has both states')
  expect_true(copy:IsCopyed(), 'marked as a copy')
  -- A const element of the package's list reaches the const functions.
  local list = p:GetObjectList(ATYPE_SPRITE)
  expect_eq(2, list[0]:GetActionCount(), 'element of the list')
end

cases.files_clips_and_images = function()
  local p = load()
  local f = object(p, 0, ATYPE_FILE, 'CResFile')
  expect_eq('red.png', f:getFileName(), 'file name')
  -- The PNG signature holds a zero byte at 8: the text ends there.
  expect_eq('\137PNG\r\n\26\n', f:GetFileData(), 'data up to the first zero')
  expect_true(f:GetResFileSize() > 8, 'whole data held')
  f:SetFileData('ab\0cd', 5)
  expect_eq(5, f:GetResFileSize(), 'bytes of the string')
  expect_eq('ab', f:GetFileData(), 'cut at the zero')
  local bytes = vector_char_()
  bytes:push_back(65) bytes:push_back(66)
  f:SetFileData(bytes)
  expect_eq('AB', f:GetFileData(), 'bytes of a vector')
  local clip = object(p, 0, ATYPE_CLIP, 'CClip')
  local item = clip:GetImgItem()
  expect_eq('CImageItem', tolua.type(item), 'image item')
  expect_true(rawequal(f, item:GetImageFile()), 'image file of the clip')
  local own = CImageItem(f)
  own:InitImage(f)
  expect_eq(0, own:GetWidth(), 'file alone changes nothing')
  own:InitImage(f, 4, 6, 10, 20, 1.5, 0.5)
  expect_eq('15,10', own:GetWidth() .. ',' .. own:GetHeight(), 'scaled size')
  own:InitImage(f, 4, 6, 30, 40, 1, 1)
  local src = own:GetSrcRect()
  expect_eq('4,6,30,40', table.concat({src.iax, src.iay, src.ibx, src.iby}, ','), 'source rectangle')
  local c = CClip(p)
  c:SetClipRect(f, 255, 0, 0, 0, 8, 8)
  c:SetClipRect(0, 0, 4, 4)
  expect_eq(4, c:GetImgItem():GetWidth(), 'clip rectangle resized')
  expect_error('error in function \'SetClipRect\'', function() c:SetClipRect('x') end, 'no overload')
end

cases.frame_animations = function()
  local p = load()
  local single = object(p, 0, ATYPE_ACTION, 'CAction')
  expect_true(not single:IsMutiLayer(), 'one layer')
  expect_eq(1, single:GetLayerSize(), 'layer count')
  expect_true(rawequal(single, single:GetLayer(0)), 'the action is its layer')
  expect_eq(nil, single:GetLayer(1), 'no second layer')
  expect_eq('userdata', type(single:GetKeyFrameTimeArray()), 'frame durations')
  expect_true(single:GetKeyFrameTotalTime() > 0, 'total time')
  expect_eq(single:GetKeyFrameTotalTime(), single:GetActionTotalTime(), 'action time of one layer')
  single:StartAnim()
  single:StopAnim()
  local multi = object(p, 1, ATYPE_ACTION, 'CAction')
  expect_true(multi:IsMutiLayer(), 'two layers')
  expect_eq(2, multi:GetLayerSize(), 'layer count')
  expect_eq('CActionLayer', tolua.type(multi:GetLayer(1)), 'second layer')
  expect_error('error in function \'StartAnim\'', function() multi:GetLayer(1):StartAnim() end,
               'a layer needs the flag')
  local before = collected_count()
  local bound = single:GetBound()
  expect_eq(before, collected_count(), 'bound not collected by Lua')
  bound.ibx = 77
  expect_eq(77, single:GetBound().ibx, 'bound is the layer\'s own')
  expect_true(rawequal(bound, single:GetBound()), 'one rectangle')
  local empty = CActionLayer(p)
  expect_eq(nil, empty:GetKeyFrameTimeArray(), 'no frames')
  expect_eq(-1, empty:GetElapsedTime(), 'not updated yet')
  empty:SetFinish(true)
  expect_true(empty:IsFinish(), 'finished flag')
  local comb = CCombiner(p)
  expect_eq(4, comb:getComponentClassType(), 'default class type')
  comb:setComponentClassType(200)
  expect_eq(-56, comb:getComponentClassType(), 'signed byte')
  expect_eq(nil, comb:getComponent(), 'no component')
  expect_eq(nil, comb:getBaseZCActionTree(), 'no tree')
end

-- Each checked argument once: a Lua error, and the client carries on.
cases.misuse_raises_errors = function()
  local p = load()
  local t = object(p, 0, ATYPE_TABLEDATA, 'CTableData')
  local scene = object(p, 0, ATYPE_SCENE, 'CScene')
  local sprite = object(p, 0, ATYPE_SPRITE, 'CSprite')
  local f = object(p, 0, ATYPE_FILE, 'CResFile')
  local misuse = {
    {'cell 2, 0 outside', function() t:GetData(2, 0) end},
    {'cell 0, -1 outside', function() t:GetData(0, -1) end},
    {'cell 0, 5 outside', function() t:GetRealData(0, 5, p) end},
    {'cell -1, 0 outside', function() t:GetRealData(-1, 0, p) end},
    {'name length 9 outside', function() t:SetTableName('abc', 9) end},
    {'layout map 3 outside', function() scene:GetLayoutMap(3) end},
    {'layout map -1 outside', function() scene:SetLayoutMap(-1, scene:GetLayoutMap(0)) end},
    {"argument #3 of 'SetLayoutMap' is nil", function() scene:SetLayoutMap(0, nil) end},
    {'layout map already held at 0', function() scene:SetLayoutMap(1, scene:GetLayoutMap(0)) end},
    {'user-defined int -1 outside', function() sprite:getUserDefinedInt(-1) end},
    {'user-defined int 4096 outside', function() sprite:setUserDefinedInt(4096, 1) end},
    {'data length 6 outside', function() f:SetFileData('abc', 6) end},
    {'data length -1 outside', function() f:SetFileData('abc', -1) end},
    {"argument #2 of 'SetFileData' is nil", function() f:SetFileData(nil, 0) end},
    {"argument #2 of 'CopyFrom' is nil", function() sprite:CopyFrom(nil) end},
    {"argument #2 of 'CopyFrom' is nil", function() scene:CopyFrom(nil) end},
    {"argument #2 of 'CopyFrom' is nil", function() CAction(p):CopyFrom(nil) end},
    {"argument #3 of 'addObject' is nil", function() p:addObject(ATYPE_SPRITE, nil) end},
    {"argument #3 of 'removeObject' is nil", function() p:removeObject(ATYPE_SPRITE, nil) end},
    {"argument #3 of 'SearchActionID' is nil", function() p:SearchActionID(ATYPE_SPRITE, nil) end},
    {"argument #2 of 'AddProject' is nil", function() p:AddProject(nil) end},
    {"argument #2 of 'RemoveProject' is nil", function() p:RemoveProject(nil) end},
    {"error in function 'GetRealData'", function() t:GetRealData(0, 0, p, 1) end},
    {"error in function 'SetFileData'", function() f:SetFileData(5) end},
    {"invalid 'self' in function 'GetResDir'", function() CProject.GetResDir(nil) end},
  }
  for _, m in ipairs(misuse) do expect_error(m[1], m[2], m[1]) end
  expect_eq(1, p:GetSize(ATYPE_SPRITE), 'nothing added by the failed calls')
  expect_eq('Guan', t:GetData(0, 1):GetStrData(), 'the package still answers')
  expect_eq(2, sprite:GetActionCount(), 'the sprite still answers')
end
