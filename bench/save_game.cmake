ob_bench(save_game LINKS game_state_root ZLIB::ZLIB JsonCpp::JsonCpp)
