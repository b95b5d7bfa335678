# The cost of a failed read: the key information of Tp01 fails in the second of three
# samples. No fan count; the power answers.
smc "Tp01" "flt " 4 =40,fail,=41
smc "PSTR" "flt " 4 =18.5
