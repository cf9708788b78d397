# cmake -DDIR=<folder> -P json_readers.cmake: fails naming each file under the folder that includes a
# JSON reader or reads a service's message itself; the pages get what the services say from the
# data layer.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${DIR}/*.cpp ${DIR}/*.h)
set(readers "iface/JsonReader|pav/JsonPipe\\.h|pav/JsonAdapter\\.h|pav/JsonUtil\\.h|pav/ListApi|pav/SparseApi|QJson")
set(found)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "#include [<\"](${readers})|JsonReader(Attribute|Node)|QJson[A-Z]")
  if(lines)
    file(RELATIVE_PATH name ${DIR} ${file})
    list(GET lines 0 line)
    string(STRIP "${line}" line)
    list(APPEND found "${name}: ${line}")
  endif()
endforeach()
if(found)
  list(JOIN found "\n  " text)
  message(FATAL_ERROR "reads the services' JSON itself:\n  ${text}")
endif()
