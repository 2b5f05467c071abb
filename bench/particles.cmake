ob_bench(particles LINKS ob_anim ob_graphics)
