ob_bench(passing_list LINKS game_hog qe game_data game_state_classes)
