ob_bench(description_lookup LINKS game_data ob_core ob_diag)
