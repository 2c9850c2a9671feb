// An empty program: what links into it is the whole of one layer of the module.
int main()
{
    return 0;
}
