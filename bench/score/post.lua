-- Score posts from devices picked at random among the filled players (so posts update
-- existing rows) and some new ones, each thread with its own random sequence.
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local rows = tonumber(os.getenv("QV_BENCH_ROWS") or "1000000")

setup = function(thread)
  thread:set("seed", math.random(1, 1000000000))
end

init = function(args)
  math.randomseed(seed)
end

request = function()
  local id = math.random(0, rows + math.floor(rows / 10))
  local body = "table=useQuorvane&idUser=fill-" .. id ..
    "&name=Bench" .. id .. "&avatar=Null&score=" .. math.random(0, 200000) ..
    "&country=VN&win=" .. math.random(0, 2) .. "&lose=0&fail=0"
  return wrk.format("POST", "/PostScoreQV.php", headers, body)
end
