ob_bench(frame_quads LINKS ob_graphics)
