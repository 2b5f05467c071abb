ob_bench(level_load LINKS qe)
