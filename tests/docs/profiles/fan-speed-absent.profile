# The cost of a failed read: one temperature key and a fan count of 1, but no F0Ac, so the
# fan's minimum and maximum are not asked; the power answers.
smc "Tp01" "flt " 4 =40
smc "FNum" "ui8 " 1 =1
smc "F0Mn" "flt " 4 =1200
smc "F0Mx" "flt " 4 =6000
smc "PSTR" "flt " 4 =18.5
