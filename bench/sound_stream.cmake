ob_bench(sound_stream LINKS ob_sound ob_sound_fixtures)
