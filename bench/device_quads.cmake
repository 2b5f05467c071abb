ob_bench(device_quads LINKS ob_graphics)
