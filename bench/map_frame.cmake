ob_bench(map_frame LINKS game_map ob_graphics)
