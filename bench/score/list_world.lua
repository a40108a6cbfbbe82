-- World list requests, as the game sends them.
wrk.method = "POST"
wrk.path = "/GetScoreQV.php"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
wrk.body = "table=useQuorvane&limit=30"
