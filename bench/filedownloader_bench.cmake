ob_bench(filedownloader_bench LINKS kesh_filedownloader ob_testserver CURL::libcurl JsonCpp::JsonCpp kesh_services)
