# Cuts big.json down to one page once the program under gdb starts reading
# it: at the first mmap or read of a descriptor from 3 on after big.json is
# opened. (x86-64 Linux: the system call's number and arguments are read
# from its registers.)
set pagination off
catch syscall openat
condition 1 $_streq((char *)$rsi, "big.json")
catch syscall mmap read
disable 2
condition 2 ($orig_rax == 9 && $r8 >= 3 && $r8 < 1024) || ($orig_rax == 0 && $rdi >= 3)
commands 1
enable 2
delete 1
continue
end
commands 2
shell truncate -s 4096 big.json
delete 2
continue
end
run
