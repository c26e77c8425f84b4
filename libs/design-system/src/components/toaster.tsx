import { Toaster as Sonner, toast } from 'sonner';

export type ToasterProps = React.ComponentProps<typeof Sonner>;

/** The application's one notification host; `toast` shows a notice in it. */
export function Toaster(props: ToasterProps) {
  return (
    <Sonner
      className="lmf-toaster lmf-group"
      toastOptions={{
        classNames: {
          toast:
            'group-[.lmf-toaster]:lmf-bg-background group-[.lmf-toaster]:lmf-text-foreground group-[.lmf-toaster]:lmf-border-border group-[.lmf-toaster]:lmf-shadow-lg',
          description: 'group-[.lmf-toaster]:lmf-text-muted-foreground',
          actionButton: 'group-[.lmf-toaster]:lmf-bg-primary group-[.lmf-toaster]:lmf-text-primary-foreground',
          cancelButton: 'group-[.lmf-toaster]:lmf-bg-muted group-[.lmf-toaster]:lmf-text-muted-foreground',
        },
      }}
      {...props}
    />
  );
}

export { toast };
