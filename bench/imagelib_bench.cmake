ob_bench(imagelib_bench LINKS ob_imagelib PNG::PNG JPEG::JPEG)
