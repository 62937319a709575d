# Shared by the script tests: each failed check is printed and counted, and
# a test ends with `[ "$failures" -eq 0 ]`.
failures=0

fail() {
    echo "FAILED: $1"
    failures=$((failures + 1))
}

# Fails unless Actual is Expected, showing both.
expect() {
    local what=$1 actual=$2 expected=$3
    if [ "$actual" != "$expected" ]; then
        fail "$what"
        echo "  expected: $expected"
        echo "  actual:   $actual"
    fi
}
