# The stamp beside a generated install: the SHA-256 of the data tool that
# wrote it, in <install>.stamp. The tool writes the same bytes on every run,
# so an install the same tool wrote need not be written again.
# korvanth_written_by(<install> <tool hash> <out>): <out> is TRUE when the
# install is whole and its stamp holds <tool hash>.
function(korvanth_written_by dir hash out)
  set(same FALSE)
  if(EXISTS ${dir}.stamp AND EXISTS ${dir}/data/korvanth.pac)
    file(READ ${dir}.stamp written_by)
    if(written_by STREQUAL hash)
      set(same TRUE)
    endif()
  endif()
  set(${out} ${same} PARENT_SCOPE)
endfunction()
