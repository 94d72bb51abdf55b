-- Log, date, platform and sound functions, and the key codes.

cases.logs_write_nothing = function()
  expect_eq(0, select('#', logInfo('tag', 'message')), 'no result')
  logDebug('tag', 'm') logWarn('tag', 'm') logError(nil, nil)
  expect_error("error in function 'logInfo'.", function() logInfo('tag') end)
  expect_error("error in function 'logWarn'.", function() logWarn('tag', {}) end)
end

cases.dates_and_times = function()
  local d = zelGetCurDate()
  expect_eq('tm', tolua.type(d), 'a date record')
  expect_true(d.tm_year > 2000, 'the full year')
  expect_true(d.tm_mon >= 1 and d.tm_mon <= 12, 'a month from 1')
  local month = d.tm_mon
  d.tm_mon = 5.5
  expect_eq(5, d.tm_mon, 'truncated')
  expect_eq(month, zelGetCurDate().tm_mon, 'only the copy changed')
  local t = zelGetCurTime()
  expect_true(t > 2 ^ 32 and t == math.floor(t), 'milliseconds since 1970')
  expect_error("error in function 'zelGetCurDate'.", function() zelGetCurDate(1) end)
  expect_error('invalid type in variable assignment.', function() d.tm_year = 'x' end)
  expect_error("invalid 'self' in accessing variable 'tm_year'", function() return tm.tm_year end)
end

cases.platform_facts = function()
  expect_eq('http://a.example/x', zelOpenURL('http://a.example/x'), 'the url again')
  expect_eq('', zelOpenURL(nil), 'nil is the empty address')
  expect_eq('string', type(zelGetResRoot()), 'resource root')
  expect_eq('string', type(zelGetAppDataRoot()), 'data root')
  expect_eq('string', type(zelGetDeviceName()), 'device name')
  expect_eq('number', type(zelGetDeviceType()), 'device type')
  expect_eq('number', type(zelGetApnType()), 'network type')
  expect_eq('boolean', type(IsNetworkAvailable()), 'network')
  expect_eq(8, APN_WIFI, 'APN_WIFI')
  expect_eq(11, DEVICE_IPHONE5, 'DEVICE_IPHONE5')
  expect_eq(1, APN_NAME, 'APN_NAME')
end

-- Folders and files only inside the client's roots.
cases.file_functions_stay_in_the_roots = function()
  local dir = root .. 'made_by_script'
  expect_true(zelCreateDirectory(dir), 'create inside')
  local f = io.open(dir .. '/f.txt', 'w') f:write('x') f:close()
  expect_true(zelDeleteFile(dir .. '/f.txt'), 'delete a file inside')
  expect_true(zelDeleteDirectory(dir), 'delete a folder inside')
  local outside = root .. '../outside_' .. tostring(os.time())
  expect_true(not zelCreateDirectory(outside), 'create outside')
  expect_eq(nil, io.open(outside .. '/x', 'w'), 'nothing made outside')
  local victim = root .. '../victim_' .. tostring(os.time()) .. '.txt'
  test_write(victim, 'keep')
  expect_true(not zelDeleteFile(victim), 'delete outside')
  expect_eq('keep', test_read(victim), 'the outside file stays')
  test_remove(victim)
  expect_true(not zelDeleteDirectory(root .. '..'), 'the parent of a root')
  expect_true(not zelCreateDirectory(nil) and not zelDeleteFile(nil) and not zelDeleteDirectory(nil), 'nil paths')
end

-- The resource root is read by scripts, never changed.
cases.the_resource_root_is_read_only = function()
  local pkg = bundle .. 'Shipped.pakx'
  test_write(pkg, 'shipped')
  expect_true(not zelDeleteFile(pkg), 'delete a shipped file')
  expect_eq('shipped', test_read(pkg), 'the shipped file stays')
  expect_true(not FileUtil:setContentsOfFile(pkg, 'over', 4), 'write over a shipped file')
  expect_eq('shipped', test_read(pkg), 'its bytes stay')
  expect_true(not zelCreateDirectory(bundle .. 'made_by_script'), 'create in the bundle')
  expect_true(not zelDeleteDirectory(bundle), 'delete the bundle')
  expect_eq('shipped', test_read(pkg), 'the bundle stays whole')
  local data = vector_char_()
  expect_true(FileUtil:getContentsOfFile(pkg, data), 'a shipped file is read')
  expect_eq(7, data:size(), 'all of it')
end

cases.sounds = function()
  expect_eq(nil, soundPlay(root .. 'missing.ogg', false), 'nothing to play')
  expect_eq(nil, soundPlay(nil, false), 'nil path')
  expect_true(not soundIsPlaying(nil), 'unknown handle')
  expect_eq(0, soundTotalTime(nil) + soundCurrentTime(nil), 'times of an unknown handle')
  soundPause(nil) soundResume(nil) soundStop(nil) soundVolume(nil, 0.5)
  backgroundSoundVolume(0.5)
  local rows = {
    {"error in function 'soundPlay'.", function() soundPlay() end},
    {"error in function 'soundPause'.", function() soundPause(nil, 1) end},
    {"error in function 'soundResume'.", function() soundResume('x') end},
    {"error in function 'soundStop'.", function() soundStop(1, 2) end},
    {"error in function 'soundVolume'.", function() soundVolume('loud') end},
  }
  for _, row in ipairs(rows) do expect_error(row[1], row[2]) end
end

cases.key_codes = function()
  expect_eq(75, KEY_J, 'KEY_J')
  expect_eq(84, KEY_R, 'KEY_R')
  expect_eq(82, KEY_Q, 'KEY_Q')
  expect_eq(KEY_Q, KEY_MENU, 'KEY_MENU')
  expect_eq('48,57,65,73,92,4,19,23,24,25', table.concat({KEY_0, KEY_9, KEY_A, KEY_I, KEY_Z, KEY_BACK, KEY_DPAD_UP,
                                                      KEY_DPAD_CENTER, KEY_VOLUME_UP, KEY_VOLUME_DOWN}, ','), 'codes')
end
