smc Tp01 "flt " 4 =52.5
smc Tp02 "flt" 4 =1
