-- Scroll panels, lists, tables, image text and the timer widget.

cases.panels = function()
  local p = ScrollPanel()
  expect_true(not p:canScrollUp() and not p:canScrollLeft(), 'at the origin')
  expect_true(p:isCanScrollV() and not p:isCanScrollH(), 'vertical only')
  expect_true(p:isOverSlip(), 'over-slip')
  expect_eq(0, p:getTouchMode(), 'resting')
  p:setSize(100, 100)
  p:setCanScrollH(true)
  p:setScrollBarWidth(10)
  p:setScrollBarHTotalWidth(200)
  expect_true(p:isShowScrolBarH(), 'horizontal bar')
  p:setScrollBarTotalHeight(500)
  p:setHideScrollBar(true)
  expect_eq(0, p:getScrollActualBarWidth(), 'hidden bars take no width')
  expect_eq(p:getWorkWidth(), p:getScrollFieldWidth(), 'the full field')
  p:setViewPortY(20)
  expect_true(p:canScrollUp() and p:canScrollDown(), 'scrolled')
  p:setTouchMode(ScrollPanel.TOUCH_MODE_FLING)
  expect_eq(5, p:getTouchMode(), 'touch mode')
end

cases.lists = function()
  local l = List()
  expect_eq(-1, List.NONE, 'NONE')
  local label = StringItem:new('one', 20)
  l:setList(List.IMPLICIT, label, 1)
  expect_eq(1, l:getList():size(), 'a list of one label')
  expect_true(rawequal(l:getList(), l:getList()), "the list's own vector")
  local a, b = Window(), Window()
  l:insertListItem(a, 1)
  l:insertListItem(b, 0)
  expect_eq(0, l:getListItemIndex(b), 'inserted first')
  expect_eq(-1, l:getListItemIndex(Window()), 'not in the list')
  l:updateList(a, 0)
  l:removeListItem(0)
  l:removeListItem(a)
  expect_eq(1, l:getList():size(), 'removed by index and by item')
  expect_true(not rawequal(l:getCurrentViewItems(), l:getCurrentViewItems()), 'new vectors')
  l:setChoiceType(List.MULTIPLE)
  expect_eq(2, l:getChoiceType(), 'choice type')
  l:setSelectedFlag(0, true)
  expect_true(l:getSelectedFlags(0), 'selected')
  l:setList(List.IMPLICIT, label, 0)
  expect_eq(0, l:getList():size(), 'count 0 empties')
  local items = vector_Component__()
  items:push_back(a)
  l:setList(List.EXCLUSIVE, items)
  expect_eq(1, l:getList():size(), 'from a vector')
  l:removeAllListItem()
  label:delete()
  local t = Table()
  expect_eq(0, t:getRowCount(), 'no rows')
  expect_eq(-1, t:getLineCount(), 'no first row')
end

cases.image_text_and_timers = function()
  local it = ImageText('0123456789', nil)
  expect_eq(nil, it:getString(), 'no text')
  it:setString('42')
  expect_eq('userdata', type(it:getString()), 'the characters as a light userdata')
  expect_eq(3, it:getFrame(string.byte('3')), 'a position in the set')
  expect_eq(3, it:getFrame(string.byte('3') + 256), 'the low 8 bits')
  expect_eq(-1, it:getFrame(string.byte('x')), 'not in the set')
  it:setAlign(ImageText.ALIGN_RIGHT)
  it:setCharSpace(2)
  expect_eq(2, it:getCharSpace(), 'spacing')
  local tm = Timer()
  tm:start(1000, 3)
  expect_eq(3, tm:getTimes(), 'ticks')
  expect_eq(1000, tm:getFrequencyTime(), 'interval')
  tm:start(500, 2, 100)
  local parent = Window()
  tm:show(parent)
  expect_true(not tm:isClosed(), 'shown')
  tm:close()
  expect_true(tm:isClosed(), 'closed')
end

cases.list_misuse_raises_errors = function()
  local l = List()
  local label = StringItem:new('one', 20)
  l:insertListItem(Window:new(), 0)
  local rows = {
    {'count 2: a list from labels takes at most one', function() l:setList(List.IMPLICIT, label, 2) end},
    {'count 5', function() l:setList(List.IMPLICIT, label, 5, true) end},
    {"argument #3 of 'setList' is nil", function() l:setList(List.IMPLICIT, nil, 1) end},
    {'index 1 out of range (count 1)', function() l:updateList(Window(), 1) end},
    {'index -1 out of range', function() l:removeListItem(-1) end},
    {'index 3 out of range', function() l:setSelectedFlag(3, true) end},
    {'index 2 out of range', function() l:insertListItem(Window(), 2) end},
    {"argument #2 of 'updateList' is nil", function() l:updateList(nil, 0) end},
    {"argument #2 of 'insertListItem' is nil", function() l:insertListItem(nil, 0) end},
    {"argument #2 of 'show' is nil", function() Timer():show(nil) end},
    {"error in function 'setList'.", function() l:setList(List.IMPLICIT, nil) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  expect_eq(1, l:getList():size(), 'unchanged')
  l:destroyAllListItem()
  label:delete()
end
