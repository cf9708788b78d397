// The groups service's request manager, cut down.
char const* const st_listNames[] = {"requestListAll", "requestListChange"};

Row const st_rows[] = {
    {"groupCreateNew", &HandleRequest::groupCreateNew},
};
