-- The five vector classes: element conversions, ownership, bounds.

cases.bytes_keep_their_low_eight_bits = function()
  local v = vector_char_()
  v:push_back(200)
  v:push_back(-1.7)
  expect_eq(-56, v[0], '200 read back')
  expect_eq(-1, v[1], '-1.7 truncated')
end

cases.strings = function()
  local v = vector_string_()
  v:push_back('first')
  v:push_back(12)
  expect_eq(2, v:size(), 'size')
  expect_eq('first', v[0], 'index 0')
  expect_eq('12', v[1], 'a number becomes text')
  v:pop_back()
  expect_eq(1, v:size(), 'popped')
  expect_eq('first', v[0], 'the first remains')
  v[0] = 'a\0b'
  expect_eq('a', v[0], 'a string stops at its zero byte')
  v:clear()
  expect_true(v:empty(), 'cleared')
end

cases.components_are_not_owned = function()
  local v = vector_Component__:new()
  v:push_back(nil)
  expect_eq(nil, v[0], 'a null entry reads back as nil')
  v:push_back(held)
  expect_true(rawequal(held, v[1]), 'the same userdata')
  v:delete()
  expect_eq(0, held:getComponentsCount(), 'the component outlives the vector')
end

cases.integers_and_bounds = function()
  local v = vector_int_()
  v:push_back(5)
  v[0] = 7.9
  expect_eq(7, v[0], 'truncated')
  local rows = {
    {'vector index 1 out of range (size 1)', function() return v[1] end},
    {'vector index -1 out of range (size 1)', function() v[-1] = 3 end},
    {'pop_back on an empty vector', function() vector_CABase__():pop_back() end},
    {"error in function 'push_back'.", function() v:push_back('x') end},
    {"invalid 'self' in function 'operator[]'", function() return vector_int_['.geti'](nil, 0) end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
  expect_eq(1, v:size(), 'unchanged')
end
