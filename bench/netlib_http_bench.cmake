ob_bench(netlib_http_bench LINKS kesh_netlib ob_testserver CURL::libcurl)
