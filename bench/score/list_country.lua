-- Country list requests, cycling through crowded and sparse countries.
local countries = { "US", "VN", "BR", "IN", "RU", "DE", "FR", "JP", "KR", "ID", "MX", "NG" }
local n = 0
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }

request = function()
  n = n + 1
  local body = "table=useQuorvane&limit=30&country=" .. countries[n % #countries + 1]
  return wrk.format("POST", "/GetScoreCountryQV.php", headers, body)
end
