ob_bench(kesh_gzip_json_bench LINKS kesh_netlib ZLIB::ZLIB JsonCpp::JsonCpp)
