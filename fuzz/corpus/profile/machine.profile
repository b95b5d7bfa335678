machine model "MacBookAir10,1"
machine chip "Apple \xff M1\x01"
machine os-version 14.6.1
smc Tp01 "flt " 4 =50
hid 30 "PMU tdie1"
