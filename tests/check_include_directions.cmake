# Include directions between the layers: widgets may include the core and the assistant; the
# core and the assistant never include widgets; the core never includes the assistant (and does
# not link it); the command line includes no widgets. Inside the core: common/ at the bottom, the
# typed claim on it; the checks, X12, the books, printing and reports take claims and never the
# store; the store knows none of them; X12's envelope floor stands on common/ alone. Views meet
# only through the main window: a view's folder includes no other view's folder (the billing
# panel holds the assistant page and its report bars), common/ includes none.
set(bad "")
set(checked 0)

# Files named after the pattern (relative to ROOT) are exempt.
function(forbid folder pattern)
    file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
    foreach(exempt ${ARGN})
        list(REMOVE_ITEM files ${ROOT}/${exempt})
    endforeach()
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
# The rooms of the core, as the tree has them and as they are planned; a rule for a room that
# does not exist yet checks no file.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${ROOT}/app/core ${ROOT}/app/core/*)
set(core_rooms claim rules billing)
foreach(entry ${entries})
    if(IS_DIRECTORY ${ROOT}/app/core/${entry})
        list(APPEND core_rooms ${entry})
    endif()
endforeach()
list(REMOVE_DUPLICATES core_rooms)

# A room includes only the rooms named (and itself, the standard library, Qt and the JSON
# library); files listed after EXEMPT may include anything the other rules allow.
function(include_only room)
    cmake_parse_arguments(ARG "" "" "ROOMS;EXEMPT" ${ARGN})
    set(others ${core_rooms})
    list(REMOVE_ITEM others ${room} ${ARG_ROOMS})
    list(JOIN others "|" alternatives)
    forbid(app/core/${room} "#include *\"(${alternatives}|widgets|assistant|cli|printing)/" ${ARG_EXEMPT})
    set(checked ${checked} PARENT_SCOPE)
    set(bad "${bad}" PARENT_SCOPE)
endfunction()

# common/ is the bottom floor; the typed claim stands on it alone, except its codec and the claim
# number, which read the stored keys through the form's claim-field bridge.
include_only(common)
include_only(claim ROOMS common EXEMPT app/core/claim/ClaimCodec.cpp app/core/claim/ClaimNumber.cpp)
foreach(reader ClaimCodec ClaimNumber)
    forbid(app/core/claim/${reader}.cpp "#include *\"(records|store|x12|rules|scrubber|billing|payments|print|reports)/")
endforeach()

# The runs that change the store on the books' or the export's behalf (posting a remittance or a
# payment, statuses from postings, marking a sent batch) and the store's receivables figures
# still hold the store and the books in one file; they are the known exceptions until they move
# to a room above both.
set(store_services
    app/core/billing/ClaimStatuses.cpp app/core/billing/ManualPayment.cpp app/core/billing/RemittancePoster.cpp
    app/core/store/Database.cpp app/core/billing/SubmittedBatch.cpp)

# Whatever takes a claim and postings (the checks, the X12 writer and readers, the books,
# printing, reports) never holds the store itself; the store knows none of them.
foreach(subsystem x12 scrubber rules billing print reports)
    forbid(app/core/${subsystem} "#include *\"store/Database\\.h\"" ${store_services})
endforeach()
forbid(app/core/store "#include *\"(x12|scrubber|rules|billing|payments|print|reports)/" ${store_services})

# The checks and the books stand above X12: the writer and the readers include neither.
forbid(app/core/x12 "#include *\"(rules|scrubber|billing|payments)/")

# X12's floors: the envelope (separators, tokenizer, segment writer, control numbers) stands on
# common/ alone; the readers of remittances and acknowledgements reuse it and never the 837P writer.
file(GLOB x12_entries LIST_DIRECTORIES true RELATIVE ${ROOT}/app/core/x12 ${ROOT}/app/core/x12/*)
set(x12_above_envelope p837 r835 a999 r277)
foreach(entry ${x12_entries})
    if(IS_DIRECTORY ${ROOT}/app/core/x12/${entry} AND NOT entry STREQUAL "envelope")
        list(APPEND x12_above_envelope ${entry})
    endif()
endforeach()
list(REMOVE_DUPLICATES x12_above_envelope)
list(JOIN x12_above_envelope "|" x12_floors)
set(others ${core_rooms})
list(REMOVE_ITEM others common x12)
list(JOIN others "|" not_common)
forbid(app/core/x12/envelope "#include *\"(${not_common}|widgets|assistant)/")
forbid(app/core/x12/envelope "#include *\"x12/(${x12_floors})/")
forbid(app/core/x12/envelope "#include *\"x12/[A-Za-z0-9_]+\\.h\"")
foreach(reader r835 a999 r277)
    forbid(app/core/x12/${reader} "#include *\"x12/(p837/|EDI837PGenerator\\.h)")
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
