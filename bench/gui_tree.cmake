ob_bench(gui_tree LINKS ob_gui ob_graphics)
