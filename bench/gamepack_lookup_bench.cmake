ob_bench(gamepack_lookup_bench LINKS ob_fs ob_gamepack)
