-- The text editor and the text item.

cases.editors = function()
  local e = TextEditor('abc', TextItem.ANY, 10)
  expect_eq('', e:getSystemFlag(), 'no native box yet')
  e:setString(nil)
  e:setString('typed')
  e:setColor(0xFF112233)
  e:setSingleLine(true)
  e:setAlign(1)
  local f = function() end
  e:setScriptHandlerTextWatcher(f)
  local first = e:getScriptHandlerTextWatcher()
  e:setScriptHandlerTextWatcher(f)
  expect_true(e:getScriptHandlerTextWatcher() > first, 'a new id')
  expect_eq(nil, test_registry().toluaref_refid_function_mapping[first], 'the old id released')
  e:removeScriptHandlerTextWatcher()
  expect_eq(0, e:getScriptHandlerTextWatcher(), 'removed')
  expect_eq('string', type(e:getString()), 'text')
end

cases.text_items = function()
  expect_eq('0,1,2', table.concat({TextItem.NUMERIC, TextItem.ANY, TextItem.PASSWORD}, ','), 'input types')
  local t = TextItem()
  t:setString('hello')
  expect_eq('hello', t:getCString(), 'text')
  t:setString('rich', false)
  expect_eq('rich', t:getCString(), 'the two-argument form')
  expect_eq('StringItem', tolua.type(t:getStringItem()), 'the inner label')
  t:setFontHeight(30)
  expect_eq(30, t:getFontHeight(), 'font height')
  t:setEnable(false)
  expect_true(not t:getEnable(), 'disabled')
  t:setTxtColor(0xFF000000)
  expect_eq('number', type(t:getMaxNum()), 'maximum')
  expect_true(t:canScrollUp() == false, 'a scroll panel underneath')
end

cases.edit_misuse_raises_errors = function()
  local e = TextEditor('abc', TextItem.ANY, 10)
  local rows = {
    {"error in function 'setScriptHandlerTextWatcher'.", function() e:setScriptHandlerTextWatcher(nil) end},
    {"error in function 'new'.", function() TextEditor('only text') end},
    {"error in function 'setTxtColor'.", function() TextItem():setTxtColor('red') end},
    {"invalid 'self' in function 'getCString'", function() TextItem.getCString(nil) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  expect_eq(0, e:getScriptHandlerTextWatcher(), 'no handler registered')
end

cases.input_fields = function()
  local u = InputField_user('old', TextItem.ANY, 20)
  local seen
  u:setScriptHandlerTextWatcher(function(field, new, old) seen = {rawequal(field, u), new, old} end)
  u:setString('new')
  expect_true(seen and seen[1], 'the watcher gets the field')
  expect_eq('new', seen[2], 'the new text first')
  expect_eq('old', seen[3], 'then the previous one')
  expect_eq(nil, u:getVirtualKeyboard(), 'no keyboard opened')
  u:setString(nil)
  local s = InputField_sys('abc', TextItem.PASSWORD, 8)
  expect_true(not s:needMove(), 'the system field never moves')
  expect_eq(nil, s:getVirtualKeyboard(), 'no keyboard')
  s:setColor(0xFF000000)
  s:setInputListener(nil)
  s:setMotherWindow(u)
  expect_true(rawequal(u, s:getMotherWindow()), 'mother window')
  expect_eq('abc', s:getCString(), 'text')
end

cases.keyboards_and_web_views = function()
  local item = TextItem()
  local k = VirtualKeyboard(item, VirtualKeyboard.INPUT_METHOD_NUMBER)
  expect_eq(3, VirtualKeyboard.STATE_HIDE, 'states')
  k:sendMessage(nil)
  k:setEnable(true)
  local w = WebViewItem(0, 0, 100, 100, nil, 0xFFFFFF, false)
  w:loadUrl(nil)
  w:setCacheEnabled(true)
  expect_true(not w:isCanGoBack(), 'no history')
  w:close()
  local rows = {
    {"error in function 'new'.", function() VirtualKeyboard(nil, 0) end},
    {"error in function 'new'.", function() WebViewItem(0, 0, 1, 1, 'u', 0) end},
    {"error in function 'setScriptHandlerTextWatcher'.", function() InputField_sys('', 1, 1):setScriptHandlerTextWatcher(5) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
end
