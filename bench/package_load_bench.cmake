ob_bench(package_load_bench LINKS ob_res ob_packager)
