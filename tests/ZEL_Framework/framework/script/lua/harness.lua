-- Helpers of the binding test scripts. A script fills the table `cases`
-- with named functions; the test runs each and reports the ones that fail.
cases = {}

local function show(v)
  if type(v) == 'string' then return string.format('%q', v) end
  return tostring(v)
end

function expect_eq(want, got, what)
  if want ~= got then
    error(string.format('%s: expected %s, got %s', what or 'value', show(want), show(got)), 2)
  end
end

function expect_true(cond, what)
  if not cond then error((what or 'condition') .. ' is false', 2) end
end

-- The message of the error fn raises, without the position in front.
function error_of(fn)
  local ok, err = pcall(fn)
  if ok then return nil end
  err = tostring(err)
  return (err:gsub('^%[string ".-"%]:%d+: ', ''))
end

-- fn must raise an error whose message starts with `prefix`.
function expect_error(prefix, fn, what)
  local err = error_of(fn)
  if err == nil then error((what or prefix) .. ': no error raised', 2) end
  if err:sub(1, #prefix) ~= prefix then
    error(string.format('%s: error %s does not start with %s', what or 'call', show(err), show(prefix)), 2)
  end
end

-- Entries in the runtime's table of collected userdata.
function collected_count()
  local n = 0
  for _ in pairs(test_registry().tolua_gc) do n = n + 1 end
  return n
end

-- Tells whether obj was freed: a component in obj's release list is freed
-- with it and says so.
function death_probe(obj)
  local freed = false
  local probe = StringItem('probe', 20)
  probe:setScriptHandlerComponentEvent(function(_, e)
    if e == COMPONENT_DESTRUCTED then freed = true end
  end)
  obj:addToReleaseList(probe)
  return function() return freed end
end
