ob_bench(game_http_poll LINKS game_online)
