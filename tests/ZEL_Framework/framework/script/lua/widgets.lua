-- Image view, progress bar and slider.

local function newSlider()
  local bar = Progress:new(nil)
  local s = Slider(nil, nil, bar)
  s:setSize(100, 10)
  return s, bar
end

cases.slider_values_and_bar = function()
  local s, bar = newSlider()
  expect_eq(1, s:getMaxValue(), 'maximum')
  expect_eq(0, s:getMinValue(), 'minimum')
  expect_eq(0, s:getValue(), 'value')
  expect_eq(0, s:getScriptHandlerOnSliderChange(), 'no handler')
  expect_eq(1, s:getComponentsCount(), 'the bar is a child')
  s:doSlideProgress(0.5)
  expect_eq(50, bar:getProgress(), 'the bar follows')
  expect_eq(0, s:getValue(), 'doSlideProgress stores nothing')
  s:setValue(0.25)
  expect_eq(0.25, s:getValue(), 'setValue stores')
  expect_eq(25, bar:getProgress(), 'and places')
  expect_eq('0,1,2', table.concat({Slider.SLIDE_ProgressChanged, Slider.SLIDE_StartTrackingTouch,
                                   Slider.SLIDE_StopTrackingTouch}, ','), 'constants')
end

-- The handler gets the slider and its value, as the slider bridge passes them.
cases.slider_handler = function()
  local s = newSlider()
  local calls = {}
  local f = function(...) calls[#calls + 1] = {...} end
  s:setScriptHandlerOnSliderChange(f)
  local first = s:getScriptHandlerOnSliderChange()
  s:setScriptHandlerOnSliderChange(f)
  expect_true(s:getScriptHandlerOnSliderChange() > first, 'the second id')
  expect_eq(nil, test_registry().toluaref_refid_function_mapping[first], 'one handler left')
  s:touchEventDown(50, 5)
  s:touchEventUp(50, 5)
  expect_true(#calls >= 2, 'start and stop tracking')
  local args = calls[1]
  expect_eq(2, #args, 'two arguments')
  expect_true(rawequal(s, args[1]), 'the slider')
  expect_eq(0.5, args[2], 'its value')
  s:removeScriptHandlerOnSliderChange()
  expect_eq(0, s:getScriptHandlerOnSliderChange(), 'removed')
end

cases.images_and_bars = function()
  local v = ImageView(nil)
  expect_eq(nil, v:GetImageFile(), 'no image')
  expect_eq(0, v:GetImgW() + v:GetImgH() + v:GetImgX() + v:GetImgY(), 'empty source rectangle')
  v:SetTransform(8)
  expect_eq(8, v:GetTransform(), 'transform')
  v:InitImage(nil)
  local p = Progress(nil)
  p:setProgress(-3)
  expect_eq(-3, p:getProgress(), 'length')
end

cases.widget_misuse_raises_errors = function()
  local s, bar = newSlider()
  s:setValue(0.5)
  s:setMaxValue(0)
  local rows = {
    {'slider range is empty', function() s:setValue(0.2) end},
    {'slider range is empty', function() s:doSlideProgress(0.2) end},
    {"error in function 'setScriptHandlerOnSliderChange'.", function() s:setScriptHandlerOnSliderChange(nil) end},
    {"error in function 'new'.", function() Slider(nil, nil, 'bar') end},
    {"invalid 'self' in function 'setValue'", function() Slider.setValue(nil, 1) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  expect_eq(0.5, s:getValue(), 'unchanged')
  s:setMaxValue(2)
  s:setValue(1)
  expect_eq(50, bar:getProgress(), 'usable again')
end
