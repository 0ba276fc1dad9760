# Include directions between the layers: widgets may include the core and the assistant; the
# core and the assistant never include widgets; the core never includes the assistant (and does
# not link it); the command line includes no widgets; the subsystems that take records and values (x12,
# rules, print, reports) never include the store itself; and views meet only through the
# main window: a view's folder includes no other view's folder (the billing panel holds the
# assistant page and its report bars), common/ includes none.
set(bad "")
set(checked 0)

function(forbid folder pattern)
    file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    list(LENGTH files count)
    math(EXPR total "${checked} + ${count}")
    set(checked ${total} PARENT_SCOPE)
    foreach(f ${files})
        file(STRINGS ${f} lines REGEX "${pattern}")
        foreach(line ${lines})
            file(RELATIVE_PATH name ${ROOT} ${f})
            string(APPEND bad "  ${name}: ${line}   (not allowed under ${folder}/)\n")
        endforeach()
    endforeach()
    set(bad "${bad}" PARENT_SCOPE)
endfunction()

forbid(app/core "#include *\"(widgets|assistant)/")
forbid(app/assistant "#include *\"widgets/")
forbid(app/cli "#include *\"widgets/")
foreach(subsystem x12 rules print reports)
    forbid(app/core/${subsystem} "#include *\"store/Database\\.h\"")
endforeach()

set(views form browser edi billing reports assistant setup)
foreach(view ${views})
    set(others ${views})
    list(REMOVE_ITEM others ${view})
    # The billing panel hosts the assistant page, which carries the chat and the report bars.
    if(view STREQUAL "billing")
        list(REMOVE_ITEM others reports assistant)
    endif()
    # The chat shows the report-ready bar above its input.
    if(view STREQUAL "assistant")
        list(REMOVE_ITEM others reports)
    endif()
    list(JOIN others "|" alternatives)
    forbid(app/widgets/${view} "#include *\"widgets/(${alternatives}|main)/")
endforeach()
list(JOIN views "|" all_views)
forbid(app/widgets/common "#include *\"widgets/(${all_views}|main)/")

if(bad)
    message(FATAL_ERROR "includes against the layer directions:\n${bad}")
endif()
message(STATUS "include directions hold (${checked} file checks)")
