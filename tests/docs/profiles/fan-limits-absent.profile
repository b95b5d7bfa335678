# The cost of a failed read: two fans with their speeds but no F0Mn, F0Mx, F1Mn or F1Mx,
# no temperature key and no PSTR.
smc "FNum" "ui8 " 1 =2
smc "F0Ac" "flt " 4 =2317
smc "F1Ac" "flt " 4 =2301
