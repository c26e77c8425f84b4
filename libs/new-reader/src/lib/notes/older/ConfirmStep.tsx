// A small question over the older sheet's dialog, with a way back and a red confirmation.
import * as React from 'react';
import {
  AlertDialog,
  AlertDialogAction,
  AlertDialogCancel,
  AlertDialogContent,
  AlertDialogDescription,
  AlertDialogFooter,
  AlertDialogHeader,
  AlertDialogTitle,
  buttonVariants,
} from '@lumenleaf/design-system';

export interface ConfirmStepProps {
  open: boolean;
  title: string;
  message: string;
  onCancel(): void;
  onConfirm(): void;
}

export function ConfirmStep({ open, title, message, onCancel, onConfirm }: ConfirmStepProps) {
  // The confirmation closes the question too; that close is not a way back.
  const confirmed = React.useRef(false);
  if (open) confirmed.current = false;
  return (
    <AlertDialog open={open} onOpenChange={(next) => !next && !confirmed.current && onCancel()}>
      <AlertDialogContent className="lmf-max-w-sm">
        <AlertDialogHeader>
          <AlertDialogTitle>{title}</AlertDialogTitle>
          <AlertDialogDescription>{message}</AlertDialogDescription>
        </AlertDialogHeader>
        <AlertDialogFooter>
          <AlertDialogCancel>Cancel</AlertDialogCancel>
          <AlertDialogAction
            className={buttonVariants({ variant: 'destructive' })}
            onClick={() => {
              confirmed.current = true;
              onConfirm();
            }}
          >
            Confirm
          </AlertDialogAction>
        </AlertDialogFooter>
      </AlertDialogContent>
    </AlertDialog>
  );
}
