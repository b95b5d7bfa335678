# The cost of a failed read: one temperature key, no fan count, no PSTR.
smc "Tp01" "flt " 4 =40
