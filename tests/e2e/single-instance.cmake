# The single-instance tests hold the mutex out of reach with a security descriptor made from its text
# (ConvertStringSecurityDescriptorToSecurityDescriptorW, advapi32): test side only.
target_link_libraries(e2e_tests PRIVATE advapi32)
