ob_bench(device_quads LINKS ob_graphics SDL2::SDL2)
