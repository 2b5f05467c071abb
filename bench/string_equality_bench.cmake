ob_bench(string_equality_bench LINKS ob)
